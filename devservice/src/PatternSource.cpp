#include "PatternSource.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int modulus = 251;
constexpr int step = 131;
constexpr qint64 blockSize = 4096; // (i >> 12) is the same within each block

// 131 * 23 = 3013 = 12 * 251 + 1: multiplying by 23 undoes a step of 131.
constexpr int inverseStep = 23;
static_assert(step * inverseStep % modulus == 1);

// cycle[j] = (j * 131) % 251, long enough that any block starts anywhere in
// the first period and is copied out whole.
const std::array<char, modulus + blockSize> &cycle()
{
    static const auto table = [] {
        std::array<char, modulus + blockSize> bytes{};
        for (std::size_t j = 0; j < bytes.size(); ++j)
            bytes[j] = static_cast<char>(j * step % modulus);
        return bytes;
    }();
    return table;
}

} // namespace

char PatternSource::byteAt(qint64 index, int version)
{
    return static_cast<char>(static_cast<quint64>(index * step + (index >> 12) + version) % modulus);
}

// Byte i of block k is ((i + (k + v) * 23) * 131) % 251, so every block is one
// copy out of the cycle table.
QByteArray PatternSource::read(qint64 offset, qint64 maxLength)
{
    const qint64 length = std::clamp<qint64>(m_size - offset, 0, maxLength);
    QByteArray bytes(length, Qt::Uninitialized);
    char *out = bytes.data();
    for (qint64 i = offset, end = offset + length; i < end;) {
        const qint64 blockEnd = std::min(end, (i / blockSize + 1) * blockSize);
        const quint64 shift = (static_cast<quint64>(i >> 12) + m_version) % modulus * inverseStep;
        const std::size_t start = (static_cast<quint64>(i) + shift) % modulus;
        std::memcpy(out, cycle().data() + start, std::size_t(blockEnd - i));
        out += blockEnd - i;
        i = blockEnd;
    }
    return bytes;
}
