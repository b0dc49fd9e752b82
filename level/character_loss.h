#pragma once
// The once-per-attempt loss count of a character.
namespace level {

// Counts the death of character c once per attempt.
void count_character_loss(int c);

}  // namespace level
