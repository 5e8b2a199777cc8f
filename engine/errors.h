// Every error the program can report, with its Chinese and English text. The
// window and the command line both take their messages from here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
    // water-surface profiles
    ProfileLengthInvalid,
    ProfileStepInvalid,
    ProfileTooManyStations,
    ProfileControlNotPositive,
    ProfileControlAboveSection,
    ProfileNoControlLeft,
    ProfileDownstreamFreeOverfall,
    ProfileDownstreamIgnoredSteep,
    ProfileUpstreamCriticalSteep,
    ProfileUpstreamIgnoredSubcritical,
    ProfileCriticalGoingUpstream,
    ProfileCriticalGoingDownstream,
    ProfileSectionFull,
    ProfileJumpSweptOut,
    ProfileJumpDrowned,
    // surveyed sections: "{}" is the line of the points file
    SurveyTooFewPoints,
    SurveyTooManyPoints,
    SurveyCoordinateMissing,
    SurveyCoordinateNotFinite,
    SurveyOverhang,
    SurveyRoughnessMissing,
    SurveyRoughnessNotPositive,
    SurveyNoLowPoint,
    SurveyPointsHeader,
    SurveyBanksOutside,
    SurveyOptionNotApplicable,
    SurveyPointsNotGiven,
    SurveyRoughnessTwice,
    SurveyRoughnessNotUniform,
    // notices that go with a result
    SurveyWallLeft,
    SurveyWallRight,
    // library callers (the Python module)
    InvalidArgument,
    // water-surface profiles
    ProfileControlTooDeep,
    ProfileUpstreamBetweenCriticalDepths,
    ProfileDownstreamBetweenCriticalDepths,
    ProfileDownstreamIgnoredCritical,
    ProfileUpstreamCriticalOnCriticalSlope,
    ProfileJumpSweptOutAboveTop,
    ProfileControlTooShallow,
    ProfileNormalDepthTooShallow,
    ProfileReachTooLong,
};

enum class Language { Chinese, English };

// The message for an error kind. "{}" in the text, where a kind has one, is
// replaced by detail (a file name, a line number, an option).
std::string errorText(ErrorKind kind, Language lang, std::string_view detail = {});

// The same for a message with several "{}", filled in order by details.
std::string errorText(ErrorKind kind, Language lang, const std::vector<std::string>& details);

// A short stable key for machine-readable output, e.g. "zero-roughness".
std::string_view errorKey(ErrorKind kind);

// Chinese when the environment's locale says so (LC_ALL, LC_MESSAGES, LANG).
Language languageFromEnvironment();

// How many kinds the catalogue holds: they are numbered 0 to this less one.
std::size_t errorKindCount();

}  // namespace velmora
