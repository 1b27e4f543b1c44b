#pragma once

// Keeps Qt from warning about the pictures that the form's hidden labels name but that the
// program deliberately does not carry. Every other message goes on to the handler that was
// in place before, unchanged. Safe to call more than once.
void quietAbsentPictureWarnings();
