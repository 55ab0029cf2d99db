#pragma once
// Random version-4 UUIDs, written upper-case (36 characters), read in either case.

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

class Uuid {
public:
    Uuid() = default; // the nil UUID
    static Uuid random();
    static std::optional<Uuid> parse(std::string_view text);
    std::string toString() const; // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"
    bool isNil() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    // Byte order, compared as two words: the defaulted forms call memcmp, and lists and maps of
    // movements compare ids by the hundred thousand.
    friend bool operator==(const Uuid& a, const Uuid& b) noexcept
    {
        return a.word(0) == b.word(0) && a.word(8) == b.word(8);
    }
    friend std::strong_ordering operator<=>(const Uuid& a, const Uuid& b) noexcept
    {
        if (const auto high = a.firstBytesHigh(0) <=> b.firstBytesHigh(0); high != 0)
            return high;
        return a.firstBytesHigh(8) <=> b.firstBytesHigh(8);
    }

private:
    std::uint64_t word(std::size_t at) const noexcept
    {
        std::uint64_t value;
        std::memcpy(&value, bytes_.data() + at, sizeof value);
        return value;
    }
    // Eight bytes as a number that orders like the bytes do.
    std::uint64_t firstBytesHigh(std::size_t at) const noexcept
    {
        const std::uint64_t value = word(at);
        if constexpr (std::endian::native == std::endian::little)
            return __builtin_bswap64(value);
        else
            return value;
    }

    std::array<std::uint8_t, 16> bytes_ {};
};

} // namespace orvanta

template <> struct std::hash<orvanta::Uuid> {
    std::size_t operator()(const orvanta::Uuid& u) const noexcept;
};
