#pragma once

namespace zentavo {

// How a set writes: replacing the document, or merging maps deeply into it.
enum class SetOptions { Replace, Merge };

} // namespace zentavo
