// The main window's side of the selective painter: its file chooser, image
// loaders, mask writer and options.
#pragma once

// Installs the painter host (idempotent); the main window calls it when it
// builds its viewers.
void InstallSelectivePainterHost();
