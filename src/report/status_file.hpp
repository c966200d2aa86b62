// The records of the status file (STATFILE), which a front end reads line
// by line: every text the file can hold, in one place.  The writers (the
// analysis loop, the group solver's status lines, the envelopes, the
// degrees of freedom of a flexibility run without load) write these
// constants and no text of their own, so that the reference of the reports
// can be checked against the whole list.
#pragma once

#include <array>
#include <string_view>

#include "platform/edit_format.hpp"

namespace quorl::report::statusfile {

using platform::Layout;

// The head of the file: the heading and the title.
inline constexpr Layout kHeading = R"(("COMPUTATION RESULTS"))";
inline constexpr Layout kTitle = "(20A4)";

// The headings of the kinds of analysis and of each analysis.
inline constexpr Layout kCasesHeading = R"(("LOAD CASES RESULTS "))";
inline constexpr Layout kCase = R"(("LOAD CASE : ",I5))";
inline constexpr Layout kCombinationsHeading = R"(("LOAD COMBINATIONS RESULTS "))";
inline constexpr Layout kCombination = R"(("LOAD COMB. : ",I5))";

// A case or combination that the input asks not to analyse.
inline constexpr Layout kNotRun = R"(("       ANALYSIS TO NOT RUN   "))";
inline constexpr Layout kNotPerformed = R"(("     9 ANALYSIS NOT PERFORMED"))";

// The analyses of a case or combination: the total load, a load level of a
// degree of freedom, a level of a stiffness estimation and a trial of it.
inline constexpr Layout kTotalLoad = R"((6X,"ANALYSIS DUE TO TOTAL LOAD"))";
inline constexpr Layout kDofLevel = R"((6X,"DOF : ",I5," POINT : ",I5))";
inline constexpr Layout kEstimationLevel = R"((6X,"STIFFNESS ESTIMATION, ","POINT : ",I4,"/",I4," FACTOR : ",F12.5))";
inline constexpr Layout kEstimationTrial = R"((6X,"STIFFNESS ESTIMATION, ","ITER : ",I5," FACTOR : ",A12))";

// The status line of an analysis.
inline constexpr Layout kCompleted = R"(("    1 ANALYSIS COMPLETED"))";
inline constexpr Layout kPartOfTheLoad = R"(("    2 SOLUTION AT ",F8.2," % OF THE TOTAL LOAD"))";
inline constexpr Layout kCapNotConverged = R"(("    3 NO CONVERGENCE ON PILE CAP"))";
inline constexpr Layout kDofWithoutLoad = R"(("    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO"))";
inline constexpr Layout kPilesNotConverged = R"(("    6 NO CONVERGENCE ON PILES   "))";
inline constexpr Layout kSingular = R"(("    7 SINGULAR STIFFNESS MATRIX "))";
inline constexpr Layout kAnotherTrial = R"(("    10 ANALYSIS COMPLETED"))";

// The number a status line begins with, which a reader of the file takes
// for the ending of the analysis: the leading integer of its first text.
constexpr int statusNumber(const Layout& line) {
  const std::string_view text = line.text();
  std::size_t at = text.find('"') + 1;
  while (at < text.size() && text[at] == ' ') ++at;
  int n = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) n = 10 * n + (text[at] - '0');
  return n;
}
// The numbers of the status lines that a reader tells apart: an analysis
// completed; a degree of freedom without load, skipped; a case or
// combination not analysed as the input asks; a trial of a target search
// that completed, another trial to follow.
inline constexpr int kCompletedNumber = statusNumber(kCompleted);
inline constexpr int kDofWithoutLoadNumber = statusNumber(kDofWithoutLoad);
inline constexpr int kNotPerformedNumber = statusNumber(kNotPerformed);
inline constexpr int kAnotherTrialNumber = statusNumber(kAnotherTrial);
static_assert(kCompletedNumber == 1 && kDofWithoutLoadNumber == 5 && kNotPerformedNumber == 9 &&
              kAnotherTrialNumber == 10);

// An envelope: its kind and number on one line, its name on the next (the
// texts below), then its own status line.
inline constexpr Layout kEnvelope = "(A,A,/,6X,A)";
inline constexpr std::string_view kCaseEnvelope = "LOAD CASE ENV : ";
inline constexpr std::string_view kCombinationEnvelope = "LOAD COMB. ENV : ";
inline constexpr std::string_view kMinimumNumber = "1";
inline constexpr std::string_view kMaximumNumber = "2";
inline constexpr std::string_view kMinimum = "MINIMUM ENVELOPE";
inline constexpr std::string_view kMaximum = "MAXIMUM ENVELOPE";
inline constexpr Layout kEnvelopeDone = R"(("    1 CALCULATED AND PRINTED"))";

// Every record of the file, and the texts of the envelope lines.
inline constexpr std::array kRecords{
    &kHeading,      &kTitle,         &kCasesHeading,    &kCase,           &kCombinationsHeading, &kCombination,
    &kNotRun,       &kNotPerformed,  &kTotalLoad,       &kDofLevel,       &kEstimationLevel,     &kEstimationTrial,
    &kCompleted,    &kPartOfTheLoad, &kCapNotConverged, &kDofWithoutLoad, &kPilesNotConverged,   &kSingular,
    &kAnotherTrial, &kEnvelope,      &kEnvelopeDone,
};
inline constexpr std::array kEnvelopeTexts{
    kCaseEnvelope, kCombinationEnvelope, kMinimumNumber, kMaximumNumber, kMinimum, kMaximum};

}  // namespace quorl::report::statusfile
