#include "core/uuid.h"

#include <array>
#include <cstring>
#include <random>

namespace orvanta {

namespace {

// One generator per thread, seeded from the system's entropy: no lock, no shared state.
std::mt19937_64& generator()
{
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed {device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return engine;
}

// The value of each byte as a hex digit, 0xFF for any other byte: one load per character, no
// comparisons (ids are parsed once per movement whenever a book is read).
constexpr std::array<std::uint8_t, 256> hexValues = [] {
    std::array<std::uint8_t, 256> values {};
    values.fill(0xFF);
    for (int i = 0; i < 10; ++i)
        values['0' + i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
        values['a' + i] = static_cast<std::uint8_t>(10 + i);
        values['A' + i] = static_cast<std::uint8_t>(10 + i);
    }
    return values;
}();

// Where the two digits of each byte start in the 36-character text.
constexpr std::array<std::uint8_t, 16> digitPositions {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

} // namespace

Uuid Uuid::random()
{
    auto& engine = generator();
    const std::uint64_t high = engine();
    const std::uint64_t low = engine();
    Uuid uuid;
    std::memcpy(uuid.bytes_.data(), &high, 8);
    std::memcpy(uuid.bytes_.data() + 8, &low, 8);
    uuid.bytes_[6] = static_cast<std::uint8_t>((uuid.bytes_[6] & 0x0F) | 0x40); // version 4
    uuid.bytes_[8] = static_cast<std::uint8_t>((uuid.bytes_[8] & 0x3F) | 0x80); // RFC 4122 variant
    return uuid;
}

std::optional<Uuid> Uuid::parse(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    const auto* chars = reinterpret_cast<const unsigned char*>(text.data());
    // Any bit set here marks a character out of place; checked once at the end.
    unsigned wrong = (chars[8] ^ '-') | (chars[13] ^ '-') | (chars[18] ^ '-') | (chars[23] ^ '-');
    Uuid uuid;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint8_t high = hexValues[chars[digitPositions[i]]];
        const std::uint8_t low = hexValues[chars[digitPositions[i] + 1]];
        wrong |= (high | low) & 0xF0u;
        uuid.bytes_[i] = static_cast<std::uint8_t>(high << 4 | (low & 0x0F));
    }
    if (wrong != 0)
        return std::nullopt;
    return uuid;
}

std::string Uuid::toString() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes_[i] >> 4]);
        text.push_back(digits[bytes_[i] & 0x0F]);
    }
    return text;
}

bool Uuid::isNil() const
{
    for (auto b : bytes_) {
        if (b != 0)
            return false;
    }
    return true;
}

} // namespace orvanta

std::size_t std::hash<orvanta::Uuid>::operator()(const orvanta::Uuid& u) const noexcept
{
    std::uint64_t high;
    std::uint64_t low;
    std::memcpy(&high, u.bytes().data(), 8);
    std::memcpy(&low, u.bytes().data() + 8, 8);
    // Random UUIDs are already well mixed; fold the halves so that structured ones spread too.
    return static_cast<std::size_t>(high ^ (low * 0x9E3779B97F4A7C15ULL + (high << 6) + (high >> 2)));
}
