#pragma once
// A contacts folder as an office keeps one: a one-card vCard file per
// contact, written as address books write them (both versions, several
// numbers of several kinds, addresses, folded notes), the files an hour old.
// For the benchmarks of the folder's index and of the monitor's first call,
// and the monitor's tests with cards built to stall it.
#include <string>

namespace qvbench {

// Contact i's first number (digits only, ten of them); its second, third
// and fourth numbers are those of i + count, i + 2 count and i + 3 count.
std::string CardNumber(int i);
// The names of contact i.
std::string CardGiven(int i);
std::string CardFamily(int i);
// Its full name as the card writes it ("FN").
std::string CardFullName(int i);

// Writes count cards into the folder (made when missing), i.vcf for i from 0.
void WriteCardFolder(const std::string& folder, int count);

// A card of more numbers than any contact holds, as one built to stall the
// monitor is: "Crowded <card>", a tel line a number (16 bytes each), the
// first and the last of them work numbers (in the fields searched).
std::string CrowdedCard(int card, int numbers);
// Its number i (digits only).
std::string CrowdedNumber(int card, int i);

}  // namespace qvbench
