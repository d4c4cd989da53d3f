// The precompiled test headers' own target needs a file to build them
// for; this is it (tests/support/TestPch.h).
