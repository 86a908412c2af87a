/*
 * Lists the answers to the question of how a parent found the program, with the text name of each.
 */
#pragma once

#include "foundation/enum_traits.h"

#include <array>
#include <string_view>

namespace zentavo {

// How a new parent heard of the program (the details step's question).
enum class UserSource {
    SEARCH_ENGINE,
    APPLE_GOOGLE_STORE_SEARCH,
    AI_RECOMMENDATION,
    FRIEND_RECOMMENDATION,
    BLOG_POST,
    GOOGLE_AD,
    YOUTUBE_AD,
    FACEBOOK_AD,
    OTHER_SOCIAL_MEDIA,
    OTHER
};

template <> struct EnumTraits<UserSource> {
    static constexpr std::string_view typeName = "UserSource";
    // Kept in the enumerators' order: GOOGLE_AD is number 5 in both. A new source needs an entry
    // here and a larger array size.
    static constexpr std::array<std::string_view, 10> names { "SEARCH_ENGINE", "APPLE_GOOGLE_STORE_SEARCH",
        "AI_RECOMMENDATION", "FRIEND_RECOMMENDATION", "BLOG_POST", "GOOGLE_AD", "YOUTUBE_AD", "FACEBOOK_AD",
        "OTHER_SOCIAL_MEDIA", "OTHER" };
};

} // namespace zentavo
