#include "core/uuid.h"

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

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr bool isHyphenPosition(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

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
    Uuid uuid;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < 36;) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        uuid.bytes_[byte++] = static_cast<std::uint8_t>(high << 4 | low);
        i += 2;
    }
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
