#pragma once
// Random version-4 UUIDs, written upper-case (36 characters), read in either case.

#include <array>
#include <compare>
#include <cstdint>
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
    auto operator<=>(const Uuid&) const = default;
    bool operator==(const Uuid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_ {};
};

} // namespace orvanta

template <> struct std::hash<orvanta::Uuid> {
    std::size_t operator()(const orvanta::Uuid& u) const noexcept;
};
