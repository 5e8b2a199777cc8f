// Every error the program can report, with its Chinese and English text. The
// window and the command line both take their messages from here.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

enum class ErrorKind {
    None = 0,
    // computation
    NoSection,
    ZeroDischarge,
    NegativeDischarge,
    ZeroRoughness,
    NegativeRoughness,
    MissingSectionParameter,
    NegativeSectionParameter,
    MissingSideSlope,
    NegativeSideSlope,
    MissingArcAngle,
    ArcAngleOutOfRange,
    InvalidAlpha,
    InvalidGravity,
    NumberTooLarge,
    SeriesOutOfRange,
    PipeOverCapacity,
    NoPhysicalSolution,
    NoConvergence,
    // solving for another unknown from a given normal depth
    FlatOrAdverseSlope,
    DepthNotPositive,
    DepthAboveSection,
    DepthAboveCapacity,
    WidthWouldBeNegative,
    NoRadius,
    NoParabolaCoefficient,
    TriangleHasNoParameter,
    DepthNotReproduced,
    // an input text that holds no number (letters, full-width digits), in
    // an input the section reads; the window and the command line check this
    UnreadableDischarge,
    UnreadableRoughness,
    UnreadableSectionParameter,
    UnreadableSlope,
    UnreadableSideSlope,
    UnreadableArcAngle,
    // window
    PictureUnreadable,
    // command line
    UnknownSection,
    UsageError,
    InputUnreadable,
    MalformedInput,
    OutputUnwritable,
    CsvUnterminatedQuote,
    CsvTextAfterQuote,
    CsvFieldCount,
    CsvDuplicateColumn,
    CsvNoHeader,
    MissingSection,
    UnknownGeometry,
    CsvNoKnownColumn,
    CsvTooManyFields,
    CsvFieldTooLong,
    CsvRecordTooLong,
    EmptyFileName,
    StandardOutputShared,
    DrawingNotFinite,
    // library callers (the Python module)
    InvalidArgument,
};

enum class Language { Chinese, English };

// The message for an error kind. "{}" in the text, where a kind has one, is
// replaced by detail (a file name, a line number, an option).
std::string errorText(ErrorKind kind, Language lang, std::string_view detail = {});

// A short stable key for machine-readable output, e.g. "zero-roughness".
std::string_view errorKey(ErrorKind kind);

// Chinese when the environment's locale says so (LC_ALL, LC_MESSAGES, LANG).
Language languageFromEnvironment();

}  // namespace velmora
