#include "RandomAddresses.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "SysUtils.h"

std::uint64_t TSystemRandom::Next() {
    if (FLeft == 0) {
        auto* bytes = reinterpret_cast<unsigned char*>(FWords);
        std::size_t got = 0;
        while (got < sizeof FWords) {
            const ssize_t n = getrandom(bytes + got, sizeof FWords - got, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw Exception("system random source failed");
            got += static_cast<std::size_t>(n);
        }
        FLeft = std::size(FWords);
    }
    return FWords[--FLeft];
}

std::uint64_t UniformBelow(TRandomSource& random, std::uint64_t bound) {
    // Words below 2^64 mod bound are drawn again, so that every remainder is equally likely.
    const std::uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const std::uint64_t word = random.Next();
        if (word >= threshold)
            return word % bound;
    }
}

TIp6Address TRandomBlocks::At(const TIp6Address& index) const noexcept {
    // index << (FamilyLength - BlockLength), as 128 bits, added to First (whose low bits are 0).
    const std::uint32_t shift = FamilyLength - BlockLength;
    TIp6Address offset = index;
    if (shift >= 64) {
        offset = {index.Low << (shift - 64), 0};
    } else if (shift > 0) {
        offset = {index.High << shift | index.Low >> (64 - shift), index.Low << shift};
    }
    return First | offset;
}

TIp6Address RandomIndex(TRandomSource& random, std::uint32_t exponent) {
    const auto bits = [](std::uint64_t word, std::uint32_t n) {
        return n == 0 ? 0 : n >= 64 ? word : word >> (64 - n);
    };
    const std::uint32_t high = exponent > 64 ? exponent - 64 : 0;
    const std::uint64_t low = random.Next();
    return {high ? bits(random.Next(), high) : 0, bits(low, std::min<std::uint32_t>(exponent, 64))};
}

std::vector<TIp6Address> DistinctIndexes(TRandomSource& random, std::uint32_t exponent,
                                         std::size_t count) {
    std::set<TIp6Address> chosen;
    if (exponent < 64) {
        // Floyd's sampling: each j from total - count on adds j or a smaller index, never
        // one chosen before, and every subset of count is equally likely.
        const std::uint64_t total = std::uint64_t{1} << exponent;
        for (std::uint64_t j = total - count; j < total; ++j) {
            const TIp6Address t{0, UniformBelow(random, j + 1)};
            if (!chosen.insert(t).second)
                chosen.insert(TIp6Address{0, j});
        }
    } else {
        // 2^64 or more indexes: draw again on the rare repeat.
        while (chosen.size() < count)
            chosen.insert(RandomIndex(random, exponent));
    }
    return {chosen.begin(), chosen.end()};
}

namespace {

struct TPrivateBlock {
    std::uint32_t Network, Length;
};
constexpr TPrivateBlock PrivateBlocks[] = {{0x0A000000, 8}, {0xAC100000, 12}, {0xC0A80000, 16}};

} // namespace

std::uint64_t PrivateNetworkCount(std::uint32_t length) noexcept {
    std::uint64_t total = 0;
    for (const TPrivateBlock& b : PrivateBlocks)
        total += length >= b.Length ? std::uint64_t{1} << (length - b.Length) : 0;
    return total;
}

std::uint32_t RandomPrivateNetwork(TRandomSource& random, std::uint32_t length) {
    std::uint64_t index = UniformBelow(random, PrivateNetworkCount(length));
    for (const TPrivateBlock& b : PrivateBlocks) {
        if (length < b.Length)
            continue;
        const std::uint64_t count = std::uint64_t{1} << (length - b.Length);
        if (index < count)
            return b.Network | static_cast<std::uint32_t>(index << (32 - length));
        index -= count;
    }
    return 0; // not reached: index < PrivateNetworkCount(length)
}
