#pragma once
// What the program frees stays with the allocator, in the free chunks of
// its heaps, until a later allocation reuses it: a start's reading of the
// call history, the contacts folder's files or the phonebook, done once,
// would otherwise stay counted in the program's memory for the whole run.

namespace platform {

// Called first thing, before any thread is made: from then on a big block
// (128 KiB or more) is mapped on its own and unmapped when freed, and a
// heap whose free end reaches 128 KiB gives it back, whatever the program
// frees. The allocator otherwise raises both limits to the biggest block
// freed so far: once the contacts folder's reading had freed its file
// lists, each reading thread's heap kept its megabytes (a folder of
// 150,000 cards left 23 MB resident beside the 13 MB of the index).
void ReturnFreedMemoryAsItGoes();

// Gives the free pages of every heap (the threads' too) back to the system.
void ReturnFreedMemory();

}  // namespace platform
