// Name <-> value conversion for the game's enumerations. Documents store members by name and the
// profile stores them by number, so every enumeration publishes one table of its members' names
// in declaration order; a trailing "...Count" member, where the enumeration has one, is not a member.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace vexa {

// Specialised next to each enumeration:
//   static constexpr std::string_view typeName;
//   static constexpr std::array<std::string_view, N> names;   // every declared name, count included
//   static constexpr bool hasCount;                            // last name is a count, not a member
template <class E>
struct EnumNameTable;

// Number of real members (the count sentinel excluded).
template <class E>
constexpr int EnumMemberCount() {
  using T = EnumNameTable<E>;
  return static_cast<int>(T::names.size()) - (T::hasCount ? 1 : 0);
}

// True for a value that names a real member.
template <class E>
constexpr bool IsEnumMember(E value) {
  const auto n = static_cast<long long>(static_cast<std::underlying_type_t<E>>(value));
  return n >= 0 && n < EnumMemberCount<E>();
}

// The declared name of a value (the count sentinel included); "" for any other number.
template <class E>
constexpr std::string_view EnumName(E value) {
  using T = EnumNameTable<E>;
  const auto n = static_cast<long long>(static_cast<std::underlying_type_t<E>>(value));
  if (n < 0 || n >= static_cast<long long>(T::names.size())) return {};
  return T::names[static_cast<std::size_t>(n)];
}

// The member with exactly this name (case-sensitive); the count sentinel is never matched.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  using T = EnumNameTable<E>;
  for (int i = 0; i < EnumMemberCount<E>(); ++i) {
    if (T::names[static_cast<std::size_t>(i)] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

template <class E>
constexpr std::string_view EnumTypeName() {
  return EnumNameTable<E>::typeName;
}

}  // namespace vexa
