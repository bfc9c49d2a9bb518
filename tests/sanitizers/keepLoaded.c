/* Preloaded into the game in the sanitizers' run: keeps every library it loads loaded until it
   exits. Mesa's driver, which SDL loads with OpenGL and lets go of at the end, keeps a block in
   its own globals (its options' cache); once the driver is gone, LeakSanitizer's check at exit
   finds that block with no owner and no name to suppress it by. Kept loaded, the block is
   reachable, and whatever is left unreachable is the game's to answer for. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
