/*
 * Turns a provider kind into its fixed lower-case key, returned as a view of a string literal, so
 * it never dangles.
 */
#include "platform/identity_provider.h"

namespace zr {

std::string_view ProviderKey(IdentityProviderKind kind) {
  switch (kind) {
    case IdentityProviderKind::Facebook:
      return "facebook";
    case IdentityProviderKind::Apple:
      return "apple";
    case IdentityProviderKind::PlayGames:
      return "playgames";
  }
  return "";
}

}  // namespace zr
