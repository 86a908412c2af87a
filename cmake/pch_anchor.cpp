// The shared precompiled headers are made from this empty file.
