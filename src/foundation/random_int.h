#pragma once

namespace zentavo {

// 0 or 1, from one generator shared by the whole process.
int randomInt();

} // namespace zentavo
