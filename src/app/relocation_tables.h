#pragma once

namespace zentavo {

// The program's own relocation tables: the dynamic loader reads them once, before main, to fill
// in the addresses of the libraries' functions and type information in the program's tables,
// and nothing reads them after (the program binds every symbol at start). Some 34,000 symbol
// relocations, about 0.8 MB of the program's file, would otherwise stay resident for its life.
class RelocationTables {
public:
    // Gives their pages back to the system, once; a later read (none is known) would only
    // bring them in again from the file. Returns the bytes given back (0 where the platform
    // has no such tables, or on a later call).
    static long long release();
};

} // namespace zentavo
