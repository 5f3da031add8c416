// Placeholder entry point until the game's command line lands.
int main() { return 0; }
