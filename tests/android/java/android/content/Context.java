package android.content;

// Stand-in of the Android framework class, as far as the bridge uses it.
public abstract class Context {}
