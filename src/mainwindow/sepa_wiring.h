// The main window's side of the selective painter: its file chooser, image
// loaders, mask writer and options. The window opens the painter with
// HDRMainWindow::OpenSelectivePainter (defined beside the host).
#pragma once

// Installs the painter host (idempotent); the main window calls it when it
// builds its viewers.
void InstallSelectivePainterHost();
