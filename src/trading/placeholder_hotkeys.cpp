// Replaced as the hotkey commands land.
