#pragma once
// The caller-ID units an office day can have: what each model reports its
// calls in, how fast its port is and how it keeps calls. One row a model.
#include <string>

namespace officeunit {

// How a model writes its records: fields joined by commas (Rochelle, YES
// Identifier) or blank-separated fields of fixed width (Whozz Calling).
enum class Family { Comma, Whozz };

struct UnitModel {
    int code;            // the monitor's model code
    Family family;
    bool ethernet;       // datagrams on UDP instead of a serial port
    double msPerChar;    // the port's speed: ten bits a character
    const char* name;    // for messages
};

// The row of the model, or null when no such unit keeps calls.
const UnitModel* FindModel(int code, bool ethernet);

}  // namespace officeunit
