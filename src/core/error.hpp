// The one root of the errors this system raises, and the few kinds callers tell apart.
#pragma once

#include <stdexcept>
#include <string>

namespace talvery {

// Every failure of ours carries a message meant for the log (Portuguese where the
// system's own texts are fixed).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that should hold a number, a date or an integer code does not.
class ConversionError : public Error {
public:
    using Error::Error;
};

// A value of one kind was asked to be another (a JSON array where an object was needed).
class TypeCastError : public Error {
public:
    TypeCastError() : Error("Invalid class typecast") {}
    using Error::Error;
};

}  // namespace talvery
