#pragma once

class QString;

// True when the text carries the traces of wrongly decoded text: UTF-8 bytes read one
// byte per character (Latin-1 or Windows-1252), a U+FFFD replacement character, or a C1
// control character. Every correctly decoded text this program shows reads false.
bool looksLikeMojibake(const QString &text);
