#pragma once

#include <string>

// A Windows locale name ("pt-BR", "zh-Hant-TW", "de-DE_phoneb") as the
// catalogs name their languages ("pt_BR", "zh_TW", "de_DE"): the language
// and its region, without a script or a sort order. Empty for an empty name.
std::string CatalogNameOfLocale(const std::string& localeName);
