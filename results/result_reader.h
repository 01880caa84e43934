#pragma once
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "common/program_state.h"

namespace kestrel {

enum class ResultFailure {
    None,
    CannotOpen,  // missing, not a regular file, or unreadable
    MissingField,  // the data ended before the last needed field
    EmptyField,  // a blank line or two separators in a row
    FieldTooLong,  // no separator within kMaxResultFieldChars characters
    NotANumber,
    NotFinite,  // nan, inf, or a number beyond the range of a double
    TooManyBetaBranches,  // NB asks for row 16
    TooManyConversionLines,  // NC asks for row 6
};

// A field longer than this cannot be a number the solver wrote; refusing it bounds the work on
// a damaged or endless file.
constexpr std::size_t kMaxResultFieldChars = 256;
// What may follow the points (formats/sheet_extension.h) is read up to this size; a longer rest is
// no result the solver wrote.
constexpr std::size_t kMaxResultExtensionBytes = 1 << 20;

// What one read of a result file got, in the order the fields came. On a failure everything
// read before it is kept, because the commands leave those values in ProgramState.
struct ResultRead {
    ResultFailure failure = ResultFailure::None;
    int headerFieldsRead = 0;  // of Z, Zd, A, NB (0..4); NC is counted by hasConversionCount
    double atomicNumber = 0.0;  // Z
    double daughterAtomicNumber = 0.0;  // Zd
    double massNumber = 0.0;  // A
    double betaCount = 0.0;  // NB as written, possibly not whole
    bool hasConversionCount = false;
    double conversionCount = 0.0;  // NC as written
    // Table values in file order: energy MeV, ratio %, energy, ratio, ... A row whose ratio
    // failed leaves an odd count, its energy already read.
    std::vector<double> betaValues;
    std::vector<double> conversionValues;
    // Spectrum points 1, 2, ... whose value field was read (the skipped companion field is not kept).
    std::vector<double> spectrumValues;
    // The text after the last point (its line end taken), when every field was read: the sheet's
    // extension, or more than kMaxResultExtensionBytes when the file runs on beyond it.
    std::string extensionText;

    static ResultRead failed(ResultFailure why)
    {
        ResultRead r;
        r.failure = why;
        return r;
    }
    bool ok() const { return failure == ResultFailure::None; }
    int betaRowsRead() const { return static_cast<int>(betaValues.size() / 2); }
    int conversionRowsRead() const { return static_cast<int>(conversionValues.size() / 2); }
};

// Reads the fields of one result file from the stream, field by field; after the last point only
// its extension's text is taken, as far as kMaxResultExtensionBytes and one more.
ResultRead readResult(std::istream& in);

// Opens a regular file (never a folder or a pipe, which could hang) and reads it.
ResultRead readResultFile(const std::filesystem::path& path);

// Writes exactly the values the read got into the tables and Spectrum; rows and points not read
// keep what they held. Never writes past a table.
void applyToState(const ResultRead& read, ProgramState& state);

// A short English description of a failure, for diagnostics and test messages.
const char* describe(ResultFailure failure);

}  // namespace kestrel
