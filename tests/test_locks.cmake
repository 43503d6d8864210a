# Tests of other programs than kf_tests_desktop that start a desktop of
# their own (Xvfb, openbox) share its lock and label, so that no two
# desktops with a program on each run at once. Names that no longer exist
# are ignored.
set_tests_properties([=[RunStopOnADesktop.EscapeFromTheXServerStopsTheRun]=] PROPERTIES RESOURCE_LOCK desktop LABELS desktop)
