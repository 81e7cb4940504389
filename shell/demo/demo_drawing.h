// The demo's drawing: a few shapes of every registered kind, fed their
// points through the kinds as a gesture would feed them.
#pragma once

class DrawingSession;

// Inserts two shapes of each kind. Needs a drawing with a transaction open
// on its store; returns the number of shapes inserted.
int InsertDemoShapes(DrawingSession& session);
