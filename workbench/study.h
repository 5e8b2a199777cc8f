// The study file is read and written in io/study_file.h; the workbench
// speaks of its types by their short names.
#pragma once

#include "io/study_file.h"

namespace velmora::workbench {

using io::ChannelInputs;
using io::checkProfile;
using io::checkRating;
using io::checkStructure;
using io::checkStructureInlet;
using io::checkStructures;
using io::checkSurveyed;
using io::ProfileEnd;
using io::ProfileInputs;
using io::profileFromJson;
using io::profileToJson;
using io::RatingInputs;
using io::ratingFromJson;
using io::ratingToJson;
using io::StructuresInputs;
using io::structuresFromJson;
using io::structuresToJson;
using io::StructureValues;
using io::structureFromJson;
using io::structureToJson;
using io::SurveyedInputs;
using io::surveyedFromJson;
using io::surveyedToJson;
using io::FloodInputs;
using io::channelFromJson;
using io::channelToJson;
using io::reachFromJson;
using io::reachToJson;
using io::reachFileOf;
using io::ReachBoxFault;
using io::projectFromJson;
using io::projectToJson;
using io::checkChannel;
using io::checkProject;
using io::checkReach;
using io::ProjectInfo;
using io::ReachInputs;
using io::ReachSectionInputs;
using io::readStudyFile;
using io::readStudyText;
using io::SignOff;
using io::Study;
using io::StudyProblem;
using io::StudyRead;
using io::StudyReader;
using io::studyText;
using io::textOf;
using io::MAX_STUDY_BYTES;
using io::STUDY_FORMAT;
using io::STUDY_VERSION;

}  // namespace velmora::workbench
