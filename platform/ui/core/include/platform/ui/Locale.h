// The language of the user's locale: the first of LC_ALL, LC_MESSAGES and LANG that is
// set decides, as the C library's rule has it. Only the language changes with it (texts,
// fonts); numbers are formatted in the C locale everywhere.
#pragma once

// True when the user's language is Japanese ("ja", "ja_JP.UTF-8", ...).
bool IsJapaneseUserLocale();

// Makes the user's locale the process's, keeping LC_NUMERIC at "C" so that no number in
// a message or a file changes with it.
void UseUserLocale();
