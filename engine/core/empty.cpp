// Keeps an area library non-empty while it has no sources yet.
