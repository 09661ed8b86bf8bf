#pragma once

// The texts of resources/*.dlg, built into the program: the same templates
// the Qt front-end reads, by their file names without ".dlg"; null for a
// name that is not there.
const char* DialogTemplateText(const char* name);
