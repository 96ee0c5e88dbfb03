// Random addresses and subnets inside a network of either family, and random private IPv4
// networks, from a source of random bits (the system's, getrandom(2), in the programs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Ip6Address.h"

/// Random 64-bit words: the system's random source, or a test's own.
class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    virtual std::uint64_t Next() = 0;
};

/// The kernel's random source (getrandom(2)), read in blocks; raises Exception when it fails.
class TSystemRandom final : public TRandomSource {
public:
    std::uint64_t Next() override;

private:
    std::uint64_t FWords[32];
    std::size_t FLeft = 0;
};

/// A number uniformly in 0..bound-1 (bound >= 1), without modulo bias.
std::uint64_t UniformBelow(TRandomSource& random, std::uint64_t bound);

/// The blocks of one network: 2^(subnetLength - length) subnets of subnetLength, given as
/// the network of the first and subnetLength; for addresses, subnetLength is the family's
/// longest (32 or 128). An IPv4 network keeps its address in Address.Low.
struct TRandomBlocks {
    TIp6Address First;
    std::uint32_t Length = 0;       ///< of the network
    std::uint32_t BlockLength = 0;  ///< of each block drawn
    std::uint32_t FamilyLength = 0; ///< 32 or 128

    /// log2 of the number of blocks.
    std::uint32_t CountExponent() const noexcept { return BlockLength - Length; }
    /// The block of index (below 2^CountExponent), as the network address of the block.
    TIp6Address At(const TIp6Address& index) const noexcept;
};

/// A random index below 2^exponent (0..128).
TIp6Address RandomIndex(TRandomSource& random, std::uint32_t exponent);

/// count distinct random indexes below 2^exponent, in increasing order; count must not be
/// larger than 2^exponent.
std::vector<TIp6Address> DistinctIndexes(TRandomSource& random, std::uint32_t exponent,
                                         std::size_t count);

/// How many subnets of length (8..32) the private IPv4 blocks hold together.
std::uint64_t PrivateNetworkCount(std::uint32_t length) noexcept;

/// The private IPv4 blocks of RFC 1918: 10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16.
/// A random subnet of length (8..32) among every subnet of that length inside them, each
/// equally likely: the network's address.
std::uint32_t RandomPrivateNetwork(TRandomSource& random, std::uint32_t length);
