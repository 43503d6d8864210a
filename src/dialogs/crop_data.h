// The crop window's record. It lives with the file writers, below the
// windows, because the writers of every thread read it; the crop window and
// its dialogs include it from here.
#pragma once

#include "files/crop_data.h"
