/*
 * Drives one walk over a log. Walk pulls lines from the reader and passes each one to Handle,
 * which asks the period rule for a verdict and gives passing lines to take. Errors from the read,
 * from the rule or from take go to onError. Its answer then decides what happens: Retry tries the
 * same line again, Ignore skips it, and Abort stops the walk.
 */
#include "reports/generator/walker/TakenLines.h"

#include "reports/generator/ProgramEnd.h"
#include "reports/generator/walker/LogWalker.h"
#include "reports/generator/walker/PeriodRule.h"

#include <optional>

namespace TakenLines {

namespace {

enum class Outcome { Next, End, Abort };

Outcome Handle(std::string_view line, PeriodRule& period, const std::string& callType,
               const std::function<void(std::string_view)>& take, const OnError& onError) {
    // The loop repeats only on Retry, which runs the period check and take again for the same
    // line.
    for (;;) {
        try {
            const PeriodRule::Verdict verdict = period.Check(line);
            if (verdict == PeriodRule::Verdict::End) return Outcome::End;
            // A Skip verdict, or a line whose direction fails, moves on without calling take.
            if (verdict == PeriodRule::Verdict::Take && DirectionPasses(line, callType)) take(line);
            return Outcome::Next;
        } catch (const RuntimeError& error) {
            const platform::Answer answer = onError(error, line);
            if (answer == platform::Answer::Retry) continue;
            // Any answer other than Retry or Abort skips the line.
            return answer == platform::Answer::Abort ? Outcome::Abort : Outcome::Next;
        }
    }
}

}  // namespace

bool Walk(LogFileReader& log, PeriodRule& period, const std::string& callType,
          const std::function<void(std::string_view)>& take, const OnError& onError) {
    for (;;) {
        // This is checked before each line, so an ending program stops the walk within one line.
        if (ProgramEnd::Ending()) return false;
        std::optional<std::string_view> line;
        try {
            line = log.NextLine();
        } catch (const RuntimeError& error) {
            // A failed read has no line to show, so onError gets an empty view; Ignore ends the
            // walk here and returns true, and only Abort returns false.
            const platform::Answer answer = onError(error, {});
            if (answer == platform::Answer::Retry) continue;
            return answer != platform::Answer::Abort;
        }
        // Reaching the end of the reader counts as a completed walk.
        if (!line) return true;
        switch (Handle(*line, period, callType, take, onError)) {
            case Outcome::Next: break;
            case Outcome::End: return true;
            case Outcome::Abort: return false;
        }
    }
}

}  // namespace TakenLines
