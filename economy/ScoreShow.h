#pragma once

#include <string>

// Money and prices in the short form: whole numbers below 1000, larger amounts as a number
// below 900 with at most one decimal and a magnitude suffix ("12.3k$", "0.9M$"), always "$".
std::string ScoreShow(float score);
