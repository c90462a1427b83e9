/*
 * Routes a result to the first source bound to its letter, found by a linear search in board
 * order.
 */
#include "words/letter_source_set.h"

#include <algorithm>

namespace zr {

void RaiseLetterSource(LetterSource& source, Correctness offered) {
  if (source.HeldCorrectness() == Correctness::Correct) return;
  // Until `Correct` is held, the latest offer wins; the two values are not compared.
  source.HoldCorrectness(offered);
}

LetterSource* LetterSourceSet::FirstOf(char letter) const {
  auto it = std::ranges::find_if(
      _sources, [letter](const LetterSource* source) { return source->SourceLetter() == letter; });
  return it == _sources.end() ? nullptr : *it;
}

void LetterSourceSet::Update(char letter, Correctness offered) const {
  if (LetterSource* source = FirstOf(letter)) RaiseLetterSource(*source, offered);
}

}  // namespace zr
