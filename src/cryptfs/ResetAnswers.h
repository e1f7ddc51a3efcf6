#pragma once

// The reset answers as one secret: each answer normalised so that the way it is typed does not
// matter (spaces at either end dropped, runs of spaces made one, letters of the Latin alphabets
// lower case), then joined with a unit separator. Built straight into guarded memory.

#include "cryptfs/SecretBytes.h"

#include <string>
#include <vector>

namespace quilla::cryptfs {

SecretBytes NormalisedAnswers(const std::vector<std::string>& answersUtf8);
// True when an answer has something left after normalisation.
bool AnswerGiven(const std::string& answerUtf8);

} // namespace quilla::cryptfs
