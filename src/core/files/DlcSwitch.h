#pragma once

// True unless a file "data/NODLC" can be opened; tested once per bundle and kept. Any thread.
bool IsDlcEnabled();
