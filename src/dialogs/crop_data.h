// The crop window's record and its caption painter. They live with the file
// writers, below the windows, because the writers of every thread read the
// record and paint its caption; the crop window and its dialogs include them
// from here.
#pragma once

#include "files/crop_caption.h"
#include "files/crop_data.h"
