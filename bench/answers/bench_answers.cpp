// Reading service answers (ServiceAnswer::parse, the step every answer takes
// on the event thread) of 1, 2, 4 and 8 MB (the last just under the body
// cap), each shaped the way a hostile peer would to make reading cost more
// than its size: one element with 100,000 attributes, elements at the
// attribute bounds, comments, processing instructions, empty elements,
// character references, character data sections, nesting at the depth bound,
// thousands of tag names, one long text; beside a real-shaped answer (movie
// tiles) of the same size, read by the same code in the same rounds, which
// alternate their order. Figures per shape and size: the median time, the
// time over the real-shaped answer's, the peak memory allocated while reading
// over the body's size, and whether the answer was read or refused. Then per
// shape how the time grows from 1 to 8 MB over how the size grows (1 is
// linear). The document tree the app used before is timed once on the
// real-shaped and the comment answers for comparison. The last line is the
// worst time of any shape over the real-shaped answer's at 8 MB. It never
// fails on a slow round: the numbers are for reading (goal: every answer under
// 1 s, growth about 1, peak under 10 x the body).
#include "api/AnswerLimits.h"
#include "api/ServiceAnswer.h"

#include "../common/Figures.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

// --- every allocation of the process is counted, for the peak while reading --
extern "C" {
void *__libc_malloc(size_t);
void __libc_free(void *);
void *__libc_realloc(void *, size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_memalign(size_t, size_t);
}

namespace {
std::atomic<long long> s_allocated{0};
std::atomic<long long> s_peak{0};

void counted(void *p)
{
    if (!p)
        return;
    const long long now = s_allocated.fetch_add(static_cast<long long>(malloc_usable_size(p))) + static_cast<long long>(malloc_usable_size(p));
    long long peak = s_peak.load();
    while (now > peak && !s_peak.compare_exchange_weak(peak, now)) {
    }
}
void uncounted(void *p)
{
    if (p)
        s_allocated.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
}
}

extern "C" {
void *malloc(size_t n)
{
    void *p = __libc_malloc(n);
    counted(p);
    return p;
}
void free(void *p)
{
    uncounted(p);
    __libc_free(p);
}
void *calloc(size_t n, size_t size)
{
    void *p = __libc_calloc(n, size);
    counted(p);
    return p;
}
void *realloc(void *old, size_t n)
{
    const long long before = old ? static_cast<long long>(malloc_usable_size(old)) : 0;
    void *p = __libc_realloc(old, n);
    if (p || n == 0) {
        s_allocated.fetch_sub(before);
        counted(p);
    }
    return p;
}
void *memalign(size_t alignment, size_t n)
{
    void *p = __libc_memalign(alignment, n);
    counted(p);
    return p;
}
void *aligned_alloc(size_t alignment, size_t n)
{
    return memalign(alignment, n);
}
int posix_memalign(void **out, size_t alignment, size_t n)
{
    *out = memalign(alignment, n);
    return *out ? 0 : 12;
}
}

namespace {

using bench::spread;

constexpr int rounds = 5;
const qsizetype megabyte = 1024 * 1024;
const qsizetype sizes[] = {megabyte, 2 * megabyte, 4 * megabyte, AnswerLimits::maxAnswerBytes - 4096};

// part repeated until the answer is about size bytes long.
QByteArray filled(const QByteArray &head, const QByteArray &part, const QByteArray &tail, qsizetype size)
{
    QByteArray out = head;
    out.reserve(size + part.size());
    while (out.size() + part.size() + tail.size() <= size)
        out += part;
    return out + tail;
}

const QByteArray open = "<response><status>SUCCESS</status><caption>Shape</caption>";
const QByteArray close = "</response>";

QByteArray realShaped(qsizetype size)
{
    QByteArray out = open;
    for (int i = 1; out.size() < size - 300; ++i)
        out += "<movies><Movie><movie_id>" + QByteArray::number(i) + "</movie_id><movie_title>Movie number "
               + QByteArray::number(i) + "</movie_title><movie_artwork>movie-" + QByteArray::number(i)
               + ".jpg</movie_artwork><movie_rating>PG</movie_rating></Movie></movies>";
    return out + close;
}

QByteArray oneElementAttributes(qsizetype size)
{
    QByteArray attributes;
    for (int i = 0; i < 100000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    return filled(open + "<x" + attributes + "/>", "<p>padding</p>", close, size);
}

// Every element at the per-element bound, until the answer's bound.
QByteArray attributesAtTheBounds(qsizetype size)
{
    QByteArray element = "<x";
    for (int i = 0; i < AnswerLimits::maxAttributesPerElement; ++i)
        element += " a" + QByteArray::number(i) + "=\"\"";
    element += "/>";
    QByteArray out = open;
    for (int n = 0; n + AnswerLimits::maxAttributesPerElement <= AnswerLimits::maxAttributesPerAnswer; n += AnswerLimits::maxAttributesPerElement)
        out += element;
    return filled(out, "<p>padding</p>", close, size);
}

QByteArray manyNames(qsizetype size)
{
    QByteArray out = open;
    for (int i = 0; out.size() < size - 100; ++i)
        out += "<n" + QByteArray::number(i) + "/>";
    return out + close;
}

QByteArray deepAtTheBound(qsizetype size)
{
    const int depth = AnswerLimits::maxElementDepth - 2;
    QByteArray part;
    for (int i = 0; i < depth; ++i)
        part += "<d>";
    part += "x";
    for (int i = 0; i < depth; ++i)
        part += "</d>";
    return filled(open, part, close, size);
}

struct Shape
{
    const char *name;
    std::function<QByteArray(qsizetype)> make;
};

const std::vector<Shape> &shapes()
{
    static const std::vector<Shape> all{
        {"real-shaped (reference)", realShaped},
        {"100,000 attributes", oneElementAttributes},
        {"attributes at the bounds", attributesAtTheBounds},
        {"comments", [](qsizetype s) { return filled(open, "<!---->", close, s); }},
        {"instructions", [](qsizetype s) { return filled(open, "<?p?>", close, s); }},
        {"empty elements", [](qsizetype s) { return filled(open, "<a/>", close, s); }},
        {"character refs", [](qsizetype s) { return filled(open + "<t>", "&amp;", "</t>" + close, s); }},
        {"CDATA sections", [](qsizetype s) { return filled(open, "<![CDATA[x]]>", close, s); }},
        {"nesting at the bound", deepAtTheBound},
        {"tag names", manyNames},
        {"one long text", [](qsizetype s) { return filled(open + "<t>", "0123456789", "</t>" + close, s); }},
    };
    return all;
}

struct Reading
{
    double ms;
    double peakRatio;
    bool read;
};

Reading readOnce(const QByteArray &body)
{
    const long long before = s_allocated.load();
    s_peak.store(before);
    QElapsedTimer timer;
    timer.start();
    const std::optional<ServiceAnswer> answer = ServiceAnswer::parse(body);
    const bool read = answer.has_value() && answer->isSuccess();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return {ms, double(s_peak.load() - before) / double(body.size()), read};
}

Reading domOnce(const QByteArray &body)
{
    const long long before = s_allocated.load();
    s_peak.store(before);
    QElapsedTimer timer;
    timer.start();
    QDomDocument document;
    const bool read = document.setContent(body);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return {ms, double(s_peak.load() - before) / double(body.size()), read};
}

}

int main()
{
    QLoggingCategory::setFilterRules(QStringLiteral("norvi.*.warning=false"));
    const size_t shapeCount = shapes().size();
    const size_t sizeCount = std::size(sizes);
    std::vector<std::vector<QByteArray>> bodies(shapeCount, std::vector<QByteArray>(sizeCount));
    for (size_t s = 0; s < shapeCount; ++s)
        for (size_t z = 0; z < sizeCount; ++z)
            bodies[s][z] = shapes()[s].make(sizes[z]);

    std::vector<std::vector<std::vector<double>>> times(shapeCount, std::vector<std::vector<double>>(sizeCount));
    std::vector<std::vector<double>> peaks(shapeCount, std::vector<double>(sizeCount, 0));
    std::vector<std::vector<bool>> read(shapeCount, std::vector<bool>(sizeCount, false));
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < shapeCount; ++k) {
            const size_t s = round % 2 ? shapeCount - 1 - k : k;
            for (size_t z = 0; z < sizeCount; ++z) {
                const Reading r = readOnce(bodies[s][z]);
                times[s][z].push_back(r.ms);
                peaks[s][z] = std::max(peaks[s][z], r.peakRatio);
                read[s][z] = r.read;
            }
        }
    }

    std::printf("%-26s %8s %10s %8s %10s %s\n", "shape", "MB", "median ms", "x real", "peak/body", "outcome");
    double worstMs = 0, worstRatioAtCap = 0, worstPeak = 0, worstGrowth = 0;
    for (size_t s = 0; s < shapeCount; ++s) {
        for (size_t z = 0; z < sizeCount; ++z) {
            const double med = spread(times[s][z]).med;
            const double real = spread(times[0][z]).med;
            std::printf("%-26s %8.2f %10.1f %8.2f %10.2f %s\n", shapes()[s].name,
                        double(bodies[s][z].size()) / double(megabyte), med, med / real, peaks[s][z],
                        read[s][z] ? "read" : "refused");
            worstMs = std::max(worstMs, spread(times[s][z]).max);
            worstPeak = std::max(worstPeak, peaks[s][z]);
            if (z == sizeCount - 1)
                worstRatioAtCap = std::max(worstRatioAtCap, med / real);
        }
    }
    std::printf("\n%-26s %s\n", "shape", "time growth over size growth, 1 to 8 MB (1: linear)");
    for (size_t s = 0; s < shapeCount; ++s) {
        const double t1 = spread(times[s][0]).med, t8 = spread(times[s][sizeCount - 1]).med;
        const double growth = (t8 / t1) / (double(bodies[s][sizeCount - 1].size()) / double(bodies[s][0].size()));
        worstGrowth = std::max(worstGrowth, growth);
        std::printf("%-26s %.2f\n", shapes()[s].name, growth);
    }

    std::printf("\nthe general-purpose document tree, once, for comparison:\n");
    for (const size_t s : {size_t(0), size_t(3)}) {
        const Reading dom = domOnce(bodies[s][0]);
        std::printf("%-26s %8.2f MB %8.1f ms  peak/body %.2f\n", shapes()[s].name,
                    double(bodies[s][0].size()) / double(megabyte), dom.ms, dom.peakRatio);
    }
    std::printf("\nslowest reading of any answer: %.1f ms; worst peak/body: %.2f; worst growth: %.2f\n", worstMs,
                worstPeak, worstGrowth);
    std::printf("worst shape over the real-shaped answer at 8 MB: %.2f\n", worstRatioAtCap);
    return 0;
}
