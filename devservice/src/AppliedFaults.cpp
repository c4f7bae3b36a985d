/*
 * Folds a request's faults into one record, starting from defaults that leave the answer
 * unchanged. The list is walked once, in order: flags are only ever turned on, delays add up,
 * drops keep the smallest count, and other values come from the last fault that sets them.
 */
#include "AppliedFaults.h"

AppliedFaults AppliedFaults::from(const QList<Fault> &faults)
{
    AppliedFaults applied;
    for (const Fault &fault : faults) {
        switch (fault.kind) {
        case Fault::Kind::Hang:
            applied.hang = true;
            break;
        case Fault::Kind::Delay:
            // Delays of 200 and 300 give 500 ms.
            applied.delayMs += fault.number();
            break;
        case Fault::Kind::Drop:
            // A negative dropAfter means no cut yet, so the first count is taken as it is; qMin
            // against -1 would lose it. Then 500 followed by 200 gives 200.
            applied.dropAfter = applied.dropAfter < 0 ? fault.value.toLongLong()
                                                      : qMin(applied.dropAfter, fault.value.toLongLong());
            break;
        case Fault::Kind::IgnoreRange:
            applied.ignoreRange = true;
            break;
        case Fault::Kind::Status:
            applied.statusWord = fault.value;
            break;
        case Fault::Kind::Malformed:
            applied.malformed = true;
            break;
        case Fault::Kind::Garble:
            applied.garbled = true;
            break;
        case Fault::Kind::Hold:
            applied.held = true;
            break;
        case Fault::Kind::HttpStatus:
            applied.httpStatus = fault.number();
            break;
        case Fault::Kind::Redirect:
            applied.redirect = true;
            break;
        case Fault::Kind::ErrorPage:
            applied.errorPage = true;
            applied.errorPageValue = fault.value;
            break;
        case Fault::Kind::Replace:
            applied.contentVersion = fault.number();
            break;
        case Fault::Kind::Shrink:
            applied.shrinkTo = fault.value.toLongLong();
            break;
        case Fault::Kind::Stall:
            // Shares dropAfter with Drop; the flag makes the connection stay open at that count.
            // It replaces an earlier count, which a later Drop can still lower.
            applied.stall = true;
            applied.dropAfter = fault.value.toLongLong();
            break;
        case Fault::Kind::Drip:
            applied.bytesPerSecond = fault.value.toLongLong();
            break;
        case Fault::Kind::ContentType:
            applied.contentType = fault.value.toUtf8();
            break;
        case Fault::Kind::IgnoreIfRange:
            applied.ignoreIfRange = true;
            break;
        case Fault::Kind::WrongStart:
            applied.wrongStart = fault.value.toLongLong();
            break;
        }
    }
    return applied;
}
