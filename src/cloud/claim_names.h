#pragma once

namespace zentavo {

// The names of the token claims the program and the store's access rules read.
// One place for them: authentication, the claims cache and the rules all include this.
namespace ClaimNames {
inline constexpr char accountId[] = "account_id";
inline constexpr char email[] = "email";
inline constexpr char suspended[] = "suspended";
// The role claim the backend gives staff users, and its super-admin value.
inline constexpr char role[] = "role";
inline constexpr char superAdminRole[] = "super_admin";
// The standard parts of every token: the user, when it was issued and until when it
// holds (both in seconds since the epoch).
inline constexpr char uid[] = "uid";
inline constexpr char issuedAt[] = "iat";
inline constexpr char expiresAt[] = "exp";
} // namespace ClaimNames

} // namespace zentavo
