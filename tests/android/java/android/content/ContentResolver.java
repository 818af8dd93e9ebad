package android.content;

// Stand-in of the Android framework class.
public final class ContentResolver {}
