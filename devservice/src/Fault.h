#pragma once

#include <QString>

// One misbehaviour set on every path that starts with a prefix.
struct Fault
{
    enum class Kind {
        Delay, Drop, IgnoreRange, Status, Malformed, Hang, HttpStatus,
        // The request runs (a purchase is made), then its answer is broken.
        Garble,
        // The request waits, unanswered and not yet carried out, until a
        // release command for its path.
        Hold,
        // Media only: how a content server can surprise a resuming download.
        Redirect, ErrorPage, Replace, Shrink, Stall, WrongStart, Drip, ContentType, IgnoreIfRange
    };

    QString pathPrefix;
    Kind kind = Kind::Delay;
    QString value;
    // How many more requests it applies to; -1 for every request.
    int remaining = -1;

    int number() const { return value.toInt(); }
    static bool kindFromName(const QString &name, Kind *kind);
    static QString nameOf(Kind kind);
    // Checks the value against the kind; returns an explanation when it does not fit.
    QString problem() const;
};
