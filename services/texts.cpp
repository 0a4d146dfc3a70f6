/*
 * Picks the text table of a language and a page within it; any language but English gets the
 * German table.
 */
#include "services/texts.h"

namespace keltar {

const Texts& TextsFor(Language language) {
  return language == Language::kEnglish ? EnglishTexts() : GermanTexts();
}

const InstructionPage* FindInstructionPage(const Texts& texts, int page) {
  if (page < 1 || page > int(texts.instructions.size())) return nullptr;
  // Pages count from 1, so page 3 is index 2.
  return &texts.instructions[std::size_t(page - 1)];
}

}  // namespace keltar
