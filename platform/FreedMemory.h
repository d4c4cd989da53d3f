#pragma once
// What the program freed stays with the allocator, in the free chunks of
// its heaps, until a later allocation reuses it: a start's reading of the
// call history, the contacts folder's files or the phonebook, done once,
// would otherwise stay counted in the program's memory for the whole run.

namespace platform {

// Gives the free pages of every heap (the threads' too) back to the system.
void ReturnFreedMemory();

}  // namespace platform
